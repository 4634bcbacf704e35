// Stand-in for the sibling module library. Its search dialogs arrive with the sibling-library bridge.
extern "C" __attribute__((visibility("default"))) int PernoxVersion() { return 1; }
