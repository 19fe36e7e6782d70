// A process that switched core dumps off leaves no dump and is not dumpable: no other process of
// the user reads its memory.

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTest>

#include "platform/foundation/CoreDumps.h"
#include "support/TestMain.h"

class CoreDumpsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switchedOffForGood() {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            switchCoreDumpsOff();
            rlimit core{};
            getrlimit(RLIMIT_CORE, &core);
            const bool off = core.rlim_cur == 0 && core.rlim_max == 0;
            _exit(off && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

TAVRICK_TEST_MAIN(CoreDumpsTest)
#include "test_core_dumps.moc"
