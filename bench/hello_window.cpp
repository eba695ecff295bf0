// hello_window - the floor that the game's start-up and memory are measured
// against: a plain SDL program that opens a window with an accelerated
// renderer, as the game's window does, and presents one black frame.
//
//   hello_window [SECONDS] [WxH]
//
// It prints the moment the first frame was presented the way the game's
// --stats does ("stats first-frame T", T on CLOCK_MONOTONIC), then goes on
// presenting black frames at 60 a second for SECONDS (default 0), so that
// its peak memory can be read over the same time as the game's.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    int width = 600, height = 800;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hello_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("hello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "hello_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("stats first-frame %ld.%06ld\n", static_cast<long>(now.tv_sec), now.tv_nsec / 1000);
    std::fflush(stdout);

    const Uint64 start = SDL_GetTicks64();
    while (static_cast<double>(SDL_GetTicks64() - start) < seconds * 1000) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
