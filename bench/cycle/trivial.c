/* A program that does nothing: one process start and end. */
int main(void) { return 0; }
