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
  if (bytes.size() > iniFileSizeLimit)
    throw FileError("The file is too large to be a configuration.");
  IniFile ini;
  decodedText decoded = decodeText(bytes);
  ini.encoding_ = decoded.encoding;
  // The decoded text becomes the lines' text in place: each line end (CR LF, LF or CR)
  // turns into one '\n'.
  std::string &text = decoded.text;
  std::size_t breaks = 0;
  for (char c : text) breaks += c == '\r' || c == '\n';
  ini.starts_.clear();
  ini.starts_.reserve(breaks + 2);
  std::size_t out = 0;
  ini.starts_.push_back(0);
  for (std::size_t in = 0; in < text.size(); ++in) {
    const char c = text[in];
    if (c != '\r' && c != '\n') {
      text[out++] = c;
      continue;
    }
    if (c == '\r' && in + 1 < text.size() && text[in + 1] == '\n') ++in;
    text[out++] = '\n';
    ini.starts_.push_back(static_cast<std::uint32_t>(out));
  }
  text.resize(out);
  // A last line without its line end gets one.
  if (out > 0 && text.back() != '\n') {
    text.push_back('\n');
    ini.starts_.push_back(static_cast<std::uint32_t>(text.size()));
  }
  ini.text_ = std::move(text);
  return ini;
}

IniFile IniFile::load(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
  } else if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > iniFileSizeLimit) {
    throw FileError("The file is too large to be a configuration.");
  }
  return fromText(readWholeFile(path, iniFileSizeLimit));
}

std::string_view IniFile::line(std::size_t i) const {
  return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i] - 1);
}

void IniFile::setLine(std::size_t i, std::string_view content, bool insert) {
  const std::size_t at = starts_[i];
  const std::size_t oldLength = insert ? 0 : starts_[i + 1] - at;
  std::string replacement(content);
  replacement += '\n';
  text_.replace(at, oldLength, replacement);
  const std::int64_t shift =
      static_cast<std::int64_t>(replacement.size()) - static_cast<std::int64_t>(oldLength);
  if (insert)
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(i),
                   static_cast<std::uint32_t>(at));
  for (std::size_t k = i + 1; k < starts_.size(); ++k)
    starts_[k] = static_cast<std::uint32_t>(starts_[k] + shift);
}

bool IniFile::hasSection(std::string_view section) const {
  for (std::size_t i = 0; i < lineCount(); ++i) {
    const parsedLine p = parse(line(i));
    if (p.kind == lineKind::section && equalIgnoringCase(p.name, section)) return true;
  }
  return false;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
  bool inSection = false, seen = false;
  for (std::size_t i = 0; i < lineCount(); ++i) {
    parsedLine p = parse(line(i));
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

std::vector<std::optional<std::string>> IniFile::readKeys(const std::vector<keyName> &keys) const {
  std::vector<std::optional<std::string>> values(keys.size());
  // The distinct sections asked for; only the first section of each name counts.
  std::vector<std::string_view> sections;
  std::vector<std::vector<std::size_t>> keysOf; // each section's keys
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::size_t s = 0;
    while (s < sections.size() && !equalIgnoringCase(sections[s], keys[k].section)) ++s;
    if (s == sections.size()) {
      sections.push_back(keys[k].section);
      keysOf.emplace_back();
    }
    keysOf[s].push_back(k);
  }
  std::vector<bool> seen(sections.size(), false);
  int current = -1; // the asked-for section whose first occurrence this is, or -1
  for (std::size_t i = 0; i < lineCount(); ++i) {
    const std::string_view text = line(i);
    // Most lines of a long file are empty or belong to no asked-for section: they are
    // passed over before they are parsed.
    if (text.empty() || (current < 0 && text.find('[') == std::string_view::npos)) continue;
    parsedLine p = parse(text);
    if (p.kind == lineKind::section) {
      current = -1;
      for (std::size_t s = 0; s < sections.size(); ++s)
        if (!seen[s] && equalIgnoringCase(p.name, sections[s])) {
          seen[s] = true;
          current = static_cast<int>(s);
          break;
        }
    } else if (current >= 0 && p.kind == lineKind::key) {
      for (const std::size_t k : keysOf[static_cast<std::size_t>(current)])
        if (!values[k] && equalIgnoringCase(p.name, keys[k].key)) values[k] = std::string(p.value);
    }
  }
  return values;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  std::string oneLine(value);
  for (char &c : oneLine)
    if (c == '\r' || c == '\n') c = ' ';

  // Find the first section of that name, the key in it, and the section's last
  // non-blank line (where a new key goes, so blank separator lines stay below it).
  const std::size_t count = lineCount();
  std::size_t header = count, lastContent = 0;
  for (std::size_t i = 0; i < count; ++i) {
    parsedLine p = parse(line(i));
    if (header == count) {
      if (p.kind == lineKind::section && equalIgnoringCase(p.name, section))
        header = lastContent = i;
      continue;
    }
    if (p.kind == lineKind::section) break;
    if (p.kind == lineKind::key && equalIgnoringCase(p.name, key)) {
      setLine(i, std::string(p.name) + "=" + oneLine, false);
      return;
    }
    if (!trim(line(i)).empty()) lastContent = i;
  }
  const std::string entry = std::string(key) + "=" + oneLine;
  if (header == count) {
    setLine(count, "[" + std::string(section) + "]", true);
    setLine(count + 1, entry, true);
  } else {
    setLine(lastContent + 1, entry, true);
  }
}

std::string IniFile::text() const {
  std::string out;
  out.reserve(text_.size() + lineCount());
  for (std::size_t i = 0; i < lineCount(); ++i) {
    out += line(i);
    out += "\r\n";
  }
  return encodeText(out, encoding_);
}

void IniFile::save(const std::string &path) const { writeFileSafely(path, text()); }

} // namespace kaleidra
