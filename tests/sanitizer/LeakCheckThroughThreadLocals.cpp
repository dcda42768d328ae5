// The leak check at exit must come through a living thread whose thread-local block of a loaded
// library begins 16 bytes into a page. This runtime then takes the 16 bytes before the block, a
// heap header under ASan, for the bounds of an old glibc's block and scans from a wild address
// ("Tracer caught signal 11"), unless the test command's sanitizer options keep it from guessing.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s library\n", argv[0]);
        return 2;
    }
    void *Library = dlopen(argv[1], RTLD_NOW);
    if (!Library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using THeld = int **(*)();
    const auto HeldOfThisThread = reinterpret_cast<THeld>(dlsym(Library, "HeldOfThisThread"));
    if (!HeldOfThisThread) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // Each thread's block comes from the heap, after as many small blocks of the same size as the
    // thread first takes: with one more in each thread, one block soon begins at the offset in
    // question. That thread stays.
    for (int k = 0; k < 4096; ++k) {
        std::promise<bool> Stays;
        std::future<bool> Answer = Stays.get_future();
        // The thread owns the promise, so nothing it touches goes away under it.
        std::thread([Stays = std::move(Stays), HeldOfThisThread, k]() mutable {
            std::unique_ptr<char[]> Before[256];
            for (int i = 0; i < k % 256; ++i)
                Before[i] = std::make_unique<char[]>(8);
            int **Block = HeldOfThisThread();
            const bool Stay = reinterpret_cast<std::uintptr_t>(Block) % 4096 == 16;
            Stays.set_value(Stay);
            while (Stay)
                pause();
            delete[] *Block;
        }).detach();
        if (Answer.get())
            return 0;
    }
    std::fprintf(stderr, "no thread-local block began 16 bytes into a page\n");
    return 1;
}
