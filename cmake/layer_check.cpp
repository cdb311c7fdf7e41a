// The program of a layer check (CMakeLists.txt): it runs nothing; linking it
// with one library taken whole is the check.
int main() { return 0; }
