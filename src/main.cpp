// velt: the station program's entry point.
int main() { return 0; }
