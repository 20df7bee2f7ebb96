// Saves settings over and over for the kill test. Each round sets k0..k49 and "iter" to the
// round number, saves, and then prints the number on its own line: a printed number is a
// save that has completed. Rounds carry on from the "iter" found in the file.
//
//   settings_writer DIR [SECONDS [KILL_AFTER_US]]
//
// It stops by itself after SECONDS (default 10); with 0 it only opens the settings, which
// recovers a damaged file, and prints "opened in N us". With KILL_AFTER_US, a SIGKILL
// arrives that many microseconds after it starts opening the settings (a kill at a moment
// the test picks, more precisely than another process could aim it).
//
// Exit codes: 0 time is up, 2 bad arguments, 3 the file was damaged on load, 4 a save failed.
#include <signal.h>
#include <time.h>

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

    if (argc > 3) {
        long us = std::atol(argv[3]);
        sigevent ev{};
        ev.sigev_notify = SIGEV_SIGNAL;
        ev.sigev_signo = SIGKILL;
        timer_t timer;
        itimerspec at{};
        at.it_value.tv_sec = us / 1000000;
        at.it_value.tv_nsec = us % 1000000 * 1000 + 1;  // 0 would disarm it
        if (timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0 || timer_settime(timer, 0, &at, nullptr) != 0) return 2;
    }
    auto opening = std::chrono::steady_clock::now();
    eng::Settings s;
    s.open(argv[1]);
    if (seconds <= 0) {
        long us = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - opening).count());
        std::printf("opened in %ld us\n", us);
        std::fflush(stdout);
    }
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
