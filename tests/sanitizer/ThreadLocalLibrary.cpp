// A loaded library with a thread-local variable: glibc gives each thread that uses it a block of
// its own on the heap.
thread_local int *Held = nullptr;

extern "C" __attribute__((visibility("default"))) int **HeldOfThisThread()
{
    Held = new int[4]{1, 2, 3, 4}; // reachable only through the thread's block
    return &Held;
}
