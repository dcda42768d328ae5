#include "OptStrategy.h"

#include "OptSend.h"

uint16_t NelderMead(const TOptParams &Params)
{
    (void)Params;
    return orFinished;
}
