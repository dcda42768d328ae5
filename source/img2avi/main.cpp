/*
 * Runs Img2AviMain on the arguments after the program name.
 */
#include "img2avi/Img2Avi.h"

int main(int argc, char **argv)
{
    return Img2AviMain(std::vector<std::string>(argv + 1, argv + argc));
}
