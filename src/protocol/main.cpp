// The engine process: set up, then serve the UCI protocol until "quit" or end of input.
int main() { return 0; }
