// Starts a program and prints how many milliseconds pass until it maps a
// top-level window with a given title, timed from just before fork.
//
//   mapwait [-t SECONDS] [-s MS] TITLE PROGRAM [ARG...]
//
// Prints "<elapsed ms> <child pid> <VmHWM kB> <RssAnon kB> <CPU ms>" on one
// line, then ends the child with SIGTERM and reaps it. CPU ms is the time its
// live threads spent on a processor up to the map, which a busy machine
// disturbs far less than the elapsed time. -s waits MS ms after the map before
// the memory is read, so the first paint is counted in the peak. Exits 1 when no such window
// appears within -t seconds (default 20) or the child dies first.
//
// Without a window manager every top-level window is a child of the root, so
// SubstructureNotify on the root sees each one being created and mapped.
// Qt sets the title before it maps, but a title set after the map is caught
// through PropertyNotify as well.

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static Atom net_wm_name, utf8_string;

// A window may vanish between an event and our query; that is not an error here.
static int ignore_x_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int title_is(Display* display, Window window, const char* title) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int match = 0;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type,
                           &format, &count, &after, &data) == Success &&
        data != NULL && type == utf8_string && format == 8) {
        match = count == strlen(title) && memcmp(data, title, count) == 0;
    }
    if (data != NULL) XFree(data);
    if (match) return 1;
    data = NULL;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != NULL && format == 8) {
        match = count == strlen(title) && memcmp(data, title, count) == 0;
    }
    if (data != NULL) XFree(data);
    return match;
}

static int is_viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// One "Name: N kB" figure of /proc/PID/status, or -1.
static long status_kb(pid_t pid, const char* name) {
    char path[64], line[256], format[64];
    long kb = -1;
    snprintf(format, sizeof format, "%s: %%ld kB", name);
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) return -1;
    while (fgets(line, sizeof line, file) != NULL) {
        if (sscanf(line, format, &kb) == 1) break;
    }
    fclose(file);
    return kb;
}

// Time on a processor of all the live threads of a process, from schedstat.
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (tasks == NULL) return -1;
    double total_ns = 0;
    struct dirent* task;
    while ((task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') continue;
        char stat_path[64 + sizeof task->d_name + 16];
        snprintf(stat_path, sizeof stat_path, "%s/%s/schedstat", path, task->d_name);
        FILE* file = fopen(stat_path, "r");
        if (file == NULL) continue;
        double ns;
        if (fscanf(file, "%lf", &ns) == 1) total_ns += ns;
        fclose(file);
    }
    closedir(tasks);
    return total_ns / 1e6;
}

static void stop_child(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static void usage(void) {
    fprintf(stderr, "usage: mapwait [-t SECONDS] [-s MS] TITLE PROGRAM [ARG...]\n");
    exit(2);
}

int main(int argc, char* argv[]) {
    double timeout_s = 20;
    long settle_ms = 0;
    int opt;
    while ((opt = getopt(argc, argv, "+t:s:")) != -1) {
        if (opt == 't') timeout_s = atof(optarg);
        else if (opt == 's') settle_ms = atol(optarg);
        else usage();
    }
    if (argc - optind < 2) usage();
    const char* title = argv[optind];
    char** command = argv + optind + 1;

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mapwait: cannot open display %s\n", XDisplayName(NULL));
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The server must have the selection before the child can create anything.
    XSync(display, False);

    const double start = now_ms();
    pid_t child = fork();
    if (child < 0) {
        perror("mapwait: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(command[0], command);
        fprintf(stderr, "mapwait: cannot run %s: %s\n", command[0], strerror(errno));
        _exit(127);
    }

    const double deadline = start + timeout_s * 1e3;
    double shown = -1;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (shown < 0) {
        while (XPending(display) > 0 && shown < 0) {
            XEvent event;
            XNextEvent(display, &event);
            const double at = now_ms();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            } else if (event.type == MapNotify && event.xmap.event == root) {
                if (title_is(display, event.xmap.window, title)) shown = at;
            } else if (event.type == PropertyNotify &&
                       (event.xproperty.atom == net_wm_name ||
                        event.xproperty.atom == XA_WM_NAME)) {
                if (title_is(display, event.xproperty.window, title) &&
                    is_viewable(display, event.xproperty.window))
                    shown = at;
            }
        }
        if (shown >= 0) break;
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "mapwait: %s ended before showing \"%s\"\n", command[0], title);
            return 1;
        }
        const double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "mapwait: no window \"%s\" within %g s\n", title, timeout_s);
            stop_child(child);
            return 1;
        }
        // Wake now and then to notice a child that died without a window.
        poll(&connection, 1, left < 50 ? (int)left + 1 : 50);
    }

    const double cpu = cpu_ms(child);
    if (settle_ms > 0) usleep((useconds_t)settle_ms * 1000);
    printf("%.3f %d %ld %ld %.3f\n", shown - start, (int)child, status_kb(child, "VmHWM"),
           status_kb(child, "RssAnon"), cpu);
    fflush(stdout);
    stop_child(child);
    XCloseDisplay(display);
    return 0;
}
