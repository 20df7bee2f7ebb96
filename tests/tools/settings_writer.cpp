// Saves settings over and over for the kill test. Each round sets k0..k49 and "iter" to the
// round number, saves, and then prints the number on its own line: a printed number is a
// save that has completed. Rounds carry on from the "iter" found in the file.
//
//   settings_writer DIR [SECONDS]    (stops by itself after SECONDS, default 10)
//
// Exit codes: 0 time is up, 2 bad arguments, 3 the file was damaged on load, 4 a save failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_writer DIR [SECONDS]\n");
        return 2;
    }
    double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    eng::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

    eng::Settings s;
    s.open(argv[1]);
    if (s.damagedOnLoad()) return 3;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int i = s.getInt("iter", 0) + 1; std::chrono::steady_clock::now() < until; ++i) {
        for (int k = 0; k < 50; ++k) s.setInt("k" + std::to_string(k), i);
        s.setInt("iter", i);
        if (!s.save()) return 4;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
