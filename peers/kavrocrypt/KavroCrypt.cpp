// Stand-in for the maker's crypto library. Its C interface arrives with the crypto facade.
extern "C" __attribute__((visibility("default"))) int KavroCryptVersion() { return 1; }
