// One game per data folder: a second process finds the folder taken and who holds it; a
// lock file left behind by a process that is gone does not keep anyone out.
#include "persistence/data_dir_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Status = DataDirLock::Status;

// A child process that takes the lock, says so on a pipe and holds it until killed.
struct Holder {
    pid_t pid = -1;
    explicit Holder(const std::string& dir) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            DataDirLock lock(dir);
            const char ok = lock.status() == Status::HELD ? 'y' : 'n';
            if (::write(fds[1], &ok, 1) != 1) _exit(1);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char answer = 0;
        EXPECT_EQ(::read(fds[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y');
        ::close(fds[0]);
    }
    void end() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

TEST_F(StoreFixture, SecondProcessFindsTheFolderTakenUntilTheHolderIsGone) {
    Holder holder(dir.string());
    const std::string lock_text = read(DataDirLock::FILE_NAME);
    EXPECT_EQ(lock_text, std::to_string(holder.pid) + "\n");
    {
        DataDirLock second(dir.string());
        EXPECT_EQ(second.status(), Status::BUSY);
        EXPECT_EQ(second.holder_pid(), holder.pid);
        EXPECT_NE(second.busy_message().find("已在运行（进程 " + std::to_string(holder.pid) + "）"),
                  std::string::npos);
    }
    EXPECT_EQ(read(DataDirLock::FILE_NAME), lock_text);  // the second one changed nothing

    // Killed: the lock file stays with the dead holder's id, and is taken over.
    holder.end();
    DataDirLock next(dir.string());
    EXPECT_EQ(next.status(), Status::HELD);
    EXPECT_EQ(read(DataDirLock::FILE_NAME), std::to_string(::getpid()) + "\n");
}

TEST_F(StoreFixture, LockFileOfAnotherKindIsTakenOver) {
    for (const char* left : {"", "garbage\n", "999999999\n", "1\n"}) {
        SCOPED_TRACE(left);
        put(DataDirLock::FILE_NAME, left);
        DataDirLock lock(dir.string());
        EXPECT_EQ(lock.status(), Status::HELD);
        EXPECT_TRUE(lock.error().empty()) << lock.error();
    }
}

TEST_F(StoreFixture, FolderThatCannotHoldALockIsReported) {
    put("file", "x");
    DataDirLock lock((dir / "file").string());  // a file where the folder should be
    EXPECT_EQ(lock.status(), Status::UNAVAILABLE);
    EXPECT_FALSE(lock.error().empty());
}

// A link at the lock file's name is not followed: the file it names would be emptied and
// given a process id.
TEST_F(StoreFixture, LinkAtTheLockFileIsNotWrittenThrough) {
    put("elsewhere", "the player's own file");
    std::filesystem::create_symlink(at("elsewhere"), at(DataDirLock::FILE_NAME));
    DataDirLock lock(dir.string());
    EXPECT_EQ(lock.status(), Status::UNAVAILABLE);
    EXPECT_FALSE(lock.error().empty());
    EXPECT_EQ(read("elsewhere"), "the player's own file");
}

}  // namespace
}  // namespace xq::test
