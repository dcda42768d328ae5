#include "OptStrategy.h"

#include "OptSend.h"

uint16_t GaussSeidel(const TOptParams &Params)
{
    (void)Params;
    return orFinished;
}
