/*
 * Keeps a stopwatch whose totals hold the finished periods while the begin fields hold the open
 * one. Readers add the open period only while running is set, so they can be asked at any moment
 * without stopping the timer. Clear a Timer before its first start, because starting leaves the
 * totals as they are.
 */
#include "platform/clock.h"

void timer_clear(Timer *timer) {
    timer->begin_wall = 0.0;
    timer->begin_cpu = 0.0;
    timer->wall_total = 0.0;
    timer->cpu_total = 0.0;
    timer->running = 0;
}

void timer_begin(Timer *timer) {
    timer->running = 1;
    timer->begin_wall = now_real();
    timer->begin_cpu = now_cpu();
}

// Needs a running timer: with begin_wall at 0 the whole clock reading would go into the total.
void timer_end(Timer *timer) {
    timer->wall_total += now_real() - timer->begin_wall;
    timer->cpu_total += now_cpu() - timer->begin_cpu;
    timer->running = 0;
    timer->begin_wall = 0.0;
    timer->begin_cpu = 0.0;
}

double timer_wall_seconds(const Timer *timer) {
    double seconds = timer->wall_total;
    if (timer->running) seconds += now_real() - timer->begin_wall;
    return seconds < 0.0 ? 0.0 : seconds;
}

double timer_cpu_seconds(const Timer *timer) {
    double seconds = timer->cpu_total;
    if (timer->running) seconds += now_cpu() - timer->begin_cpu;
    return seconds < 0.0 ? 0.0 : seconds;
}

double timer_load(const Timer *timer) {
    double wall = timer_wall_seconds(timer);
    double cpu = timer_cpu_seconds(timer);
    if (wall <= 0.0 || cpu <= 0.0) return 0.0;
    // The two clocks tick apart, so 0.012 CPU over 0.010 wall seconds gives 1.2, cut to 1.
    if (cpu / wall >= 1.0) return 1.0;
    return cpu / wall;
}
