#include <cstdio>
int main() {
    std::puts("vandrel: engine not built yet");
    return 0;
}
