#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "session/Options.h"
#include "session/PanelOpener.h"
#include "session/StopSignal.h"

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Before the libraries' own start-up code runs: a stop asked for while the
// program is still loading ends it as cleanly as one during play.
__attribute__((used, section(".preinit_array"))) void (*const kEarlyStop)() = InstallStopSignals;
#endif

// A listing, a report or a table that did not reach its reader in full is a
// failure, whatever the mode thought of it; so is a stop asked for.
int ExitStatus(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mazegame: cannot write the output to standard output\n");
        if (status == 0) status = 1;
    }
    if (status == 0 && StopRequested()) status = 128 + StopRequested();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    InstallStopSignals();
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mazegame: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return ExitStatus(0);
    }
    if (parsed.options.show == PanelOpener::kPictureListName) {
        std::fputs(PanelOpener::PictureList().c_str(), stdout);
        return ExitStatus(0);
    }
    return ExitStatus(RunApp(parsed.options));
}
