#pragma once

// The main of a window test that mounts small disks of its own: full or
// read-only filesystems in a mount namespace of the test's own, which
// vanishes with it. Where the test may not make one (not run as root),
// OwnMounts stays false and such cases are skipped.

#include <QApplication>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

namespace tolvane::test {

inline bool OwnMounts = false;

// Runs `Test` as QTEST_MAIN would, once it has tried for the namespace: one
// can be had only while the process has one thread, before the
// application starts any.
template <class Test> int runWithOwnMounts(int argc, char* argv[]) {
#ifdef Q_OS_LINUX
    OwnMounts =
        unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
#endif
    QApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace tolvane::test
