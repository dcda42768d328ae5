#include "OptStrategy.h"

#include "OptSend.h"

uint16_t HookeJeeves(const TOptParams &Params)
{
    (void)Params;
    return orFinished;
}
