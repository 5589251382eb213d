#include "builds.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> split(const std::string &s, const std::string &sep) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = s.find(sep, at)) != std::string::npos; at = next + sep.size())
    parts.push_back(s.substr(at, next - at));
  parts.push_back(s.substr(at));
  return parts;
}

std::vector<std::string> words_of(const std::string &s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// A "quoted" C string at s[at], which is the opening quote; at ends past it.
std::string unquote(const std::string &s, std::size_t &at, const std::string &where) {
  std::string out;
  for (++at; at < s.size() && s[at] != '"'; ++at) {
    if (s[at] != '\\') {
      out += s[at];
      continue;
    }
    char c = s.at(++at);
    switch (c) {
    case 'n':
      out += '\n';
      break;
    case 't':
      out += '\t';
      break;
    case 'x':
      out += static_cast<char>(std::stoi(s.substr(at + 1, 2), nullptr, 16));
      at += 2;
      break;
    case '\\':
    case '"':
      out += c;
      break;
    default:
      throw std::runtime_error(where + ": unknown escape \\" + c);
    }
  }
  if (at >= s.size())
    throw std::runtime_error(where + ": unterminated string");
  ++at;
  return out;
}

form parse_form(const std::string &field, const std::string &where) {
  form f{};
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ')
    ++at;
  std::size_t digits = at;
  while (at < field.size() && std::isdigit(static_cast<unsigned char>(field[at])))
    ++at;
  if (at == digits)
    throw std::runtime_error(where + ": an outcome begins with its exit status");
  f.status = std::stoi(field.substr(digits, at - digits));
  for (;;) {
    while (at < field.size() && field[at] == ' ')
      ++at;
    if (at == field.size())
      return f;
    std::size_t eq = field.find("=\"", at);
    if (eq == std::string::npos)
      throw std::runtime_error(where + ": not target=\"text\": " + field.substr(at));
    std::string name = field.substr(at, eq - at);
    at = eq + 1;
    f.targets.push_back({name, unquote(field, at, where)});
  }
}

std::vector<build_info> read_list() {
  std::ifstream in(BUILDS_LIST);
  if (!in)
    throw std::runtime_error("cannot read " BUILDS_LIST);
  std::vector<build_info> builds;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    if (line.empty() || line[0] == '#')
      continue;
    std::string where = BUILDS_LIST ":" + std::to_string(number);
    std::vector<std::string> fields = split(line, " | ");
    std::vector<std::string> head = words_of(fields[0]);
    if (head.size() == 3)
      builds.push_back({head[0], head[1], head[2], {}});
    else if (head.size() != 1 || builds.empty() || builds.back().name != head[0])
      throw std::runtime_error(where + ": a build's first line names NAME BINARY FRONT");
    build_info &b = builds.back();
    call c{nullptr, words_of(fields.at(1)), {}};
    if (fields.size() == 5) {
      for (int k = 0; k < 3; k++)
        c.forms[k] = parse_form(fields[2 + k], where);
    } else if (fields.size() == 2 && !b.calls.empty()) {
      for (int k = 0; k < 3; k++)
        c.forms[k] = b.calls[0].forms[k];
    } else {
      throw std::runtime_error(where + ": build | call | accepted | rejected | judge error");
    }
    b.calls.push_back(c);
  }
  for (auto &b : builds)
    for (auto &c : b.calls)
      c.build = &b;
  if (builds.empty() || builds[0].name != "classic")
    throw std::runtime_error(BUILDS_LIST ": the classic build comes first");
  return builds;
}

std::string xml(const std::string &text) {
  std::string out;
  for (unsigned char c : text)
    out += c == '&'   ? "&amp;"
           : c == '<' ? "&lt;"
           : c == '>' ? "&gt;"
           : c == '"' ? "&quot;"
           : c < 0x20 ? "."
                      : std::string(1, static_cast<char>(c));
  return out;
}

} // namespace

std::string call::shown() const {
  std::string s = build->name;
  for (const auto &w : words)
    s += " " + w;
  return s;
}

const std::vector<build_info> &all_builds() {
  static const std::vector<build_info> builds = read_list();
  return builds;
}

const build_info &find_build(const std::string &name) {
  for (const auto &b : all_builds())
    if (b.name == name)
      return b;
  throw std::runtime_error("no build " + name + " in " BUILDS_LIST);
}

bool is_fresh_file(const std::string &word) {
  if (word.size() < 2 || word == "INPUT" || word == "OUTPUT" || word == "ANSWER" ||
      word == "SCORE" || word == "DIR")
    return false;
  for (char c : word)
    if (c < 'A' || c > 'Z')
      return false;
  return true;
}

std::string fresh_file_name(const std::string &word) {
  std::string name = word;
  for (char &c : name)
    c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string target_file(const std::string &where) {
  if (where == "out" || where == "err")
    return "";
  return where.compare(0, 4, "DIR/") == 0 ? where.substr(4) : fresh_file_name(where);
}

invocation invoke(const call &c, const std::string &input, const std::string &output,
                  const std::string &answer, const std::string &score, const std::string &dir) {
  auto file_of = [&](const std::string &word) -> const std::string * {
    return word == "INPUT"    ? &input
           : word == "OUTPUT" ? &output
           : word == "ANSWER" ? &answer
                              : nullptr;
  };
  invocation v;
  for (const std::string &w : c.words) {
    std::size_t eq = w.find('=');
    if (w[0] == '<' && file_of(w.substr(1)))
      v.stdin_path = *file_of(w.substr(1));
    else if (w.compare(0, 4, "ENV:") == 0)
      v.env.push_back(w.substr(4));
    else if (eq != std::string::npos && file_of(w.substr(eq + 1)))
      v.links.push_back({w.substr(0, eq), *file_of(w.substr(eq + 1))});
    else if (const std::string *path = file_of(w))
      v.args.push_back(*path);
    else if (w == "SCORE")
      v.args.push_back(score);
    else if (w == "DIR" || w == "DIR/")
      v.args.push_back(dir + (w == "DIR/" ? "/" : ""));
    else if (is_fresh_file(w))
      v.args.push_back(dir + "/" + fresh_file_name(w));
    else
      v.args.push_back(w);
  }
  return v;
}

std::string escaped_letter(const std::string &message) {
  for (const char *prefix :
       {"Wrong dictionary - unrecognized letter ", "Wrong dictionary - duplicate letter "}) {
    std::string p = prefix;
    if (message.size() != p.size() + 1 || message.compare(0, p.size(), p) != 0)
      continue;
    auto c = static_cast<unsigned char>(message.back());
    if (c >= 0x21 && c <= 0x7E)
      return message;
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    return p + hex;
  }
  return message;
}

std::string render(const std::string &text, const std::string &score, const std::string &message,
                   const std::string &reason) {
  const std::pair<const char *, std::string> values[] = {
      {"{score}", score},
      {"{raw}", message},
      {"{message}", escaped_letter(message)},
      {"{reason}", reason},
      {"{message|xml}", xml(escaped_letter(message))},
      {"{reason|xml}", xml(reason)},
  };
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto &[key, value] : values)
      if (text.compare(at, std::strlen(key), key) == 0) {
        out += value;
        at += std::strlen(key);
        replaced = true;
        break;
      }
    if (!replaced)
      out += text[at++];
  }
  return out;
}
