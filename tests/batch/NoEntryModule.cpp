// A shared object that loads but lacks the report module's entry point: the report module
// as it is when something else has taken its place.

extern "C" __attribute__((visibility("default"))) int quendralSomethingElse()
{
    return 0;
}
