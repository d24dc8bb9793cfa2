#include "engine/core/log.h"

int main() {
    Tovel::Engine::Log::Info("tovel");
    return 0;
}
