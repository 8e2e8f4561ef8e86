// The window's command line, read with QCommandLineParser.
#include "window/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "window/translations.h"

#ifndef KALEIDRA_VERSION
// The build may define KALEIDRA_VERSION; without it --version prints "kaleidra unknown".
#define KALEIDRA_VERSION "unknown"
#endif

namespace kaleidra::gui {

const char programVersion[] = KALEIDRA_VERSION;

namespace {

struct parserOptions {
  QCommandLineParser parser;
  QCommandLineOption help;
  QCommandLineOption version;
  // -V as kaleidra-render has it, beside Qt's -v and --version.
  parserOptions()
      : help(parser.addHelpOption()),
        version({"v", "V", "version"},
                QCoreApplication::translate("CommandLine", "Displays version information.")) {
    parser.addOption(version);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Coloured images from the orbits of chaotic maps and flows."));
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "file"),
        QCoreApplication::translate(
            "CommandLine", "A configuration (.cfg), settings file (.ini) or picture saved by "
                           "Kaleidra (.png) to open, as File > Load Configuration opens it."),
        QCoreApplication::translate("CommandLine", "[file]"));
  }
};

QString usageHint(const QString &program) {
  return QCoreApplication::translate("CommandLine", "Try '%1 --help'.").arg(program);
}

} // namespace

commandLine readCommandLine(const QStringList &arguments) {
  parserOptions options;
  commandLine line;
  const QString program = QFileInfo(arguments.value(0, QStringLiteral("kaleidra"))).fileName();
  if (!options.parser.parse(arguments)) {
    line.error = program + ": " + options.parser.errorText() + "\n" + usageHint(program);
    return line;
  }
  const QStringList files = options.parser.positionalArguments();
  if (files.size() > 1) {
    line.error =
        program + ": " +
        QCoreApplication::translate("CommandLine", "one file at most, not %1").arg(files.size()) +
        "\n" + usageHint(program);
    return line;
  }
  if (files.isEmpty()) return line;
  // A file that is missing or cannot be read still opens the window, which says why: from
  // a desktop nothing would happen otherwise.
  line.file = QFileInfo(files.first()).absoluteFilePath();
  return line;
}

int answerWithoutWindow(int argc, char **argv) {
  // Only the exact options count: Qt's own, such as -stylesheet, would read as bundled
  // short options, one of them -h.
  const QStringList asking = {"-h", "--help", "-?", "--help-all", "-v", "-V", "--version"};
  bool asked = false;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
    if (i > 0 && asking.contains(arguments.last())) asked = true;
    if (arguments.last() == "--") break;
  }
  if (!asked) return -1;
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("kaleidra");
  QCoreApplication::setApplicationVersion(programVersion);
  installTranslations(app);
  parserOptions options;
  options.parser.parse(arguments);
  if (options.parser.isSet(options.version) && !options.parser.isSet(options.help) &&
      !arguments.contains("--help-all"))
    std::printf("kaleidra %s\n", programVersion);
  else
    std::fputs(qPrintable(options.parser.helpText()), stdout);
  return 0;
}

} // namespace kaleidra::gui
