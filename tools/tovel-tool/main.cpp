// tovel-tool: developer commands (perft, bench, eval, ...) over the engine's own code.
int main() { return 2; }
