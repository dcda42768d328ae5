#include "OptStrategy.h"

#include "OptSend.h"

uint16_t MonteCarlo(const TOptParams &Params)
{
    (void)Params;
    return orFinished;
}
