// Line-based INI access: each line is kept as read, so a rewrite changes only the lines
// of the keys it writes.
#include "files/ini_file.h"

#include <cerrno>
#include <sys/stat.h>

#include "files/safe_file.h"
#include "numbers/errors.h"

namespace kaleidra {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

enum class lineKind { other, section, key };

struct parsedLine {
  lineKind kind = lineKind::other;
  std::string_view name;  // section or key name, trimmed
  std::string_view value; // key lines: the value, trimmed
};

parsedLine parse(std::string_view line) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return {};
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    if (close == std::string_view::npos) return {};
    return {lineKind::section, trim(t.substr(1, close - 1)), {}};
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view key = trim(t.substr(0, eq));
  if (key.empty()) return {};
  return {lineKind::key, key, trim(t.substr(eq + 1))};
}

} // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

IniFile IniFile::fromText(std::string_view bytes) {
  IniFile ini;
  decodedText decoded = decodeText(bytes);
  ini.encoding_ = decoded.encoding;
  std::string_view text = decoded.text;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      ini.lines_.emplace_back(text.substr(start));
      break;
    }
    ini.lines_.emplace_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return ini;
}

IniFile IniFile::load(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return {};
  return fromText(readWholeFile(path));
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
  bool inSection = false, seen = false;
  for (const std::string &line : lines_) {
    parsedLine p = parse(line);
    if (p.kind == lineKind::section) {
      if (inSection) break; // only the first section of that name counts
      inSection = !seen && equalIgnoringCase(p.name, section);
      seen = seen || inSection;
    } else if (inSection && p.kind == lineKind::key && equalIgnoringCase(p.name, key)) {
      return std::string(p.value);
    }
  }
  return std::nullopt;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  std::string oneLine(value);
  for (char &c : oneLine)
    if (c == '\r' || c == '\n') c = ' ';

  // Find the first section of that name, the key in it, and the section's last
  // non-blank line (where a new key goes, so blank separator lines stay below it).
  std::size_t header = lines_.size(), lastContent = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    parsedLine p = parse(lines_[i]);
    if (header == lines_.size()) {
      if (p.kind == lineKind::section && equalIgnoringCase(p.name, section))
        header = lastContent = i;
      continue;
    }
    if (p.kind == lineKind::section) break;
    if (p.kind == lineKind::key && equalIgnoringCase(p.name, key)) {
      lines_[i] = std::string(p.name) + "=" + oneLine;
      return;
    }
    if (!trim(lines_[i]).empty()) lastContent = i;
  }
  std::string entry = std::string(key) + "=" + oneLine;
  if (header == lines_.size()) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(entry));
  } else {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastContent) + 1, std::move(entry));
  }
}

std::string IniFile::text() const {
  std::string out;
  for (const std::string &line : lines_) {
    out += line;
    out += "\r\n";
  }
  return encodeText(out, encoding_);
}

void IniFile::save(const std::string &path) const { writeFileSafely(path, text()); }

} // namespace kaleidra
