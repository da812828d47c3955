// Helper of storage_kill_test: writes through Storage in a loop until it is killed. Each
// write stores a counter with values derived from it (so a mix of two writes shows), and
// after Storage reports it done, the counter goes out on stdout. The first line is the
// counter the run found on disk.
#include <unistd.h>

#include <string>

#include "persistence/storage.h"
#include "tests/persistence/kill_writer_values.h"

namespace {
void say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered: whatever was said before the kill reaches the test.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    xq::Storage::set_data_dir(argv[1]);
    xq::Storage::set_log_sink([](const std::string&) {});
    long n = xq::store::get_int("n", 0);
    say("start " + std::to_string(n));
    for (int i = 0; i < 1000000; ++i) {
        ++n;
        if (xq::Storage::set_values(xq::test::kill_writer_values(n))) say(std::to_string(n));
    }
    return 0;
}
