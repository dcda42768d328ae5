#pragma once
// What a save killed while writing leaves beside its target: a forked child starts an atomic save
// of Target, writes Bytes and is killed before the rename.
#include "shared/SafeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

inline void KilledSave(const std::string &Target, const std::string &Bytes = "halb")
{
    const pid_t Kind = ::fork();
    ASSERT_GE(Kind, 0);
    if (Kind == 0) {
        SaveFileAtomic(Target, [&Bytes](const TFileWrite &Write) {
            Write(Bytes);
            ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
}
