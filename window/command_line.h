// The window's command line: --help, --version and the one file to open, as File > Load
// Configuration opens it.
#pragma once

#include <QString>
#include <QStringList>

namespace kaleidra::gui {

extern const char programVersion[];

struct commandLine {
  QString file;  // "" when none was given; made absolute, whether it exists or not
  QString error; // the message of a wrong command line, else ""
};

// The arguments after Qt has taken its own (-platform, -style, ...).
commandLine readCommandLine(const QStringList &arguments);

// Prints the help or the version when the command line asks for them and returns the exit
// status; -1 when the window is to be opened.
int answerWithoutWindow(int argc, char **argv);

} // namespace kaleidra::gui
