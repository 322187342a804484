// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * firstpaint: starts one X11 program and measures how fast it gets on screen and what it then
 * costs in memory.
 *
 *   firstpaint [-k] [-a] [-s SETTLE_MS] -- COMMAND ARGS...
 *
 * Prints one line: map_ms paint_ms rss_kib pss_kib dirty_kib
 *   map_ms     exec to the first MapNotify of a top-level window whose _NET_WM_PID is the
 *              program's process;
 *   paint_ms   exec to the first time that window's pixels are not all one colour (polled
 *              about every millisecond);
 *   *_kib      VmRSS, Pss and Private_Dirty of the process SETTLE_MS (default 1500) after the
 *              first paint, from /proc/PID/smaps_rollup.
 * With -k the program is sent SIGTERM right after its first paint and no memory is read (for
 * counting instructions under callgrind). With -a the first top-level window of any process is
 * taken, for a COMMAND that runs the program as its child (perf stat, perf record): that
 * window's process is ended, and COMMAND is given 5 s to end by itself; the display must then
 * be the program's alone. The program runs on $DISPLAY, which should have no window manager, so
 * that top-level windows are the root's own children. It is ended by its process id only.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0; /* a window may vanish while it is looked at */
}

static long window_pid(Display *d, Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    if (XGetWindowProperty(d, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static int painted(Display *d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return 0;
    XImage *image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    for (int y = 0; y < a.height && !varied; ++y)
        for (int x = 0; x < a.width && !varied; ++x)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

static long smaps_field(pid_t pid, const char *field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE *f = fopen(path, "r");
    long value = -1;
    const size_t n = strlen(field);
    while (f && fgets(line, sizeof line, f)) {
        if (strncmp(line, field, n) == 0 && line[n] == ':')
            value = strtol(line + n + 1, NULL, 10);
    }
    if (f)
        fclose(f);
    return value;
}

static void stop(pid_t pid, int signal_first)
{
    if (signal_first)
        kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char *argv[])
{
    int kill_at_paint = 0, any_window = 0, settle_ms = 1500, opt;
    while ((opt = getopt(argc, argv, "kas:")) != -1) {
        if (opt == 'k')
            kill_at_paint = 1;
        else if (opt == 'a')
            any_window = 1;
        else if (opt == 's')
            settle_ms = atoi(optarg);
        else
            return 2;
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: firstpaint [-k] [-a] [-s SETTLE_MS] -- COMMAND ARGS...\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "firstpaint: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        _exit(127);
    }

    Window window = 0;
    double map_ms = -1, paint_ms = -1;
    while (!window && now_ms() - start < 60000) {
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (!XPending(d))
            poll(&p, 1, 100);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect &&
                (any_window || window_pid(d, e.xmap.window) == pid)) {
                window = e.xmap.window;
                map_ms = now_ms() - start;
            }
        }
    }
    while (window && now_ms() - start < 60000) {
        if (painted(d, window)) {
            paint_ms = now_ms() - start;
            break;
        }
        usleep(1000);
    }
    long rss = -1, pss = -1, dirty = -1;
    if (paint_ms >= 0 && !kill_at_paint) {
        usleep((useconds_t)settle_ms * 1000);
        rss = smaps_field(pid, "Rss");
        pss = smaps_field(pid, "Pss");
        dirty = smaps_field(pid, "Private_Dirty");
    }
    // Under a wrapper, the window's own process ends first, so that the wrapper can report.
    const long owner = window ? window_pid(d, window) : -1;
    const int wrapped = any_window && owner > 0 && owner != pid;
    if (wrapped)
        kill((pid_t)owner, SIGTERM);
    stop(pid, !wrapped);
    XCloseDisplay(d);
    if (paint_ms < 0) {
        fprintf(stderr, "firstpaint: no painted window from %s\n", argv[optind]);
        return 1;
    }
    printf("%.1f %.1f %ld %ld %ld\n", map_ms, paint_ms, rss, pss, dirty);
    return 0;
}
