// Runs a fuzz target as an ordinary program: every file of the folders and files named on
// the command line is one input, and so is every entry of a dictionary (a file ending in
// .dict, libFuzzer's format: one "quoted" token a line, \\ \" and \xNN escapes). A target
// that breaks a promise aborts, so the run fails.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The token between the first and the last quote of a dictionary line; false for a
// comment or a blank line.
bool dictionaryToken(const std::string &line, std::string &token)
{
    const auto first = line.find('"');
    const auto last = line.rfind('"');
    if (line.empty() || line.front() == '#' || first == std::string::npos || last <= first)
        return false;
    token.clear();
    for (auto i = first + 1; i < last; ++i) {
        if (line[i] == '\\' && i + 1 < last) {
            const char next = line[i + 1];
            if (next == 'x' && i + 3 < last && hexDigit(line[i + 2]) >= 0
                && hexDigit(line[i + 3]) >= 0) {
                token += char(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
                i += 3;
                continue;
            }
            token += next;
            ++i;
            continue;
        }
        token += line[i];
    }
    return true;
}

void run(const std::string &input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
}

int replayFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return -1;
    }
    if (path.extension() == ".dict") {
        int count = 0;
        std::string line;
        std::string token;
        while (std::getline(file, line)) {
            if (!dictionaryToken(line, token))
                continue;
            // Each token alone, and after each first byte a target may read as a selector.
            for (const char selector : {'\0', '\1'}) {
                run(std::string(1, selector) + token);
                ++count;
            }
        }
        return count;
    }
    run(std::string(std::istreambuf_iterator<char>(file), {}));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        std::vector<fs::path> files;
        if (fs::is_directory(path)) {
            for (const auto &entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
        } else {
            files.push_back(path);
        }
        for (const fs::path &file : files) {
            const int count = replayFile(file);
            if (count < 0)
                return 1;
            inputs += count;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
