#pragma once
// Wall-clock and CPU clocks, and the stopwatch the search times itself with. All times are
// in seconds as doubles.

double now_real();  // wall-clock seconds since the epoch, microsecond resolution
double now_cpu();   // user CPU seconds of this process (system time not included)

// A stopwatch measuring wall-clock and CPU time together.
struct Timer {
    double begin_wall;  // now_real() at the last start; 0 when stopped
    double begin_cpu;   // now_cpu() at the last start; 0 when stopped
    double wall_total;  // wall seconds of earlier start/stop periods
    double cpu_total;   // CPU seconds of earlier start/stop periods
    int running;        // 1 between a start and a stop
};

void timer_clear(Timer *timer);
void timer_begin(Timer *timer);
void timer_end(Timer *timer);
double timer_wall_seconds(const Timer *timer);  // never negative
double timer_cpu_seconds(const Timer *timer);   // never negative
// CPU seconds over wall seconds, in 0..1; 0 while either is still 0.
double timer_load(const Timer *timer);
