#include "builds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// The table that tools/builds.py writes from the list, in the build folder.
std::vector<build_info> list_builds();
std::vector<std::string> list_verdicts();

namespace {

const char *const file_words[] = {"INPUT", "OUTPUT", "ANSWER"};

bool is_file_word(const std::string &w) {
  return std::find(std::begin(file_words), std::end(file_words), w) != std::end(file_words);
}

// The file a call word names, or "": INPUT, <INPUT, 3<INPUT, name=INPUT,
// ENV:NAME=INPUT.
std::string file_word(const std::string &w) {
  std::string word = w;
  std::size_t eq = w.find('=');
  if (eq != std::string::npos)
    word = w.substr(eq + 1);
  std::size_t lt = word.find('<');
  if (lt != std::string::npos && lt <= 1)
    word = word.substr(lt + 1);
  return is_file_word(word) ? word : "";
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

std::string xml_unescaped(const std::string &s) {
  static const std::pair<const char *, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  for (std::size_t at = 0; at < s.size();) {
    bool replaced = false;
    for (const auto &[entity, c] : entities)
      if (s.compare(at, std::strlen(entity), entity) == 0) {
        out += c;
        at += std::strlen(entity);
        replaced = true;
        break;
      }
    if (!replaced)
      out += s[at++];
  }
  return out;
}

// Where the letter of message stands if message is text, a verdict text:
// its %c one byte, its %d one or more digits; npos when it is not text, or
// text has no %c.
std::size_t letter_in(const std::string &message, const std::string &text) {
  std::size_t m = 0, letter = std::string::npos;
  for (std::size_t t = 0; t < text.size(); t++) {
    if (text[t] == '%' && t + 1 < text.size() && (text[t + 1] == 'c' || text[t + 1] == 'd')) {
      bool c = text[++t] == 'c';
      if (m == message.size())
        return std::string::npos;
      if (c) {
        letter = m++;
        continue;
      }
      std::size_t digits = m;
      while (m < message.size() && message[m] >= '0' && message[m] <= '9')
        ++m;
      if (m == digits)
        return std::string::npos;
    } else if (m == message.size() || message[m++] != text[t]) {
      return std::string::npos;
    }
  }
  return m == message.size() ? letter : std::string::npos;
}

} // namespace

std::string call::shown() const {
  std::string s = build->name;
  for (const auto &w : words)
    s += " " + w;
  return s;
}

const std::vector<build_info> &all_builds() {
  static const std::vector<build_info> builds = [] {
    std::vector<build_info> list = list_builds();
    for (auto &b : list)
      for (auto &c : b.calls)
        c.build = &b;
    return list;
  }();
  return builds;
}

namespace {

std::vector<std::reference_wrapper<const build_info>> of_role(bool checker) {
  std::vector<std::reference_wrapper<const build_info>> some;
  for (const build_info &b : all_builds())
    if (is_checker(b) == checker)
      some.push_back(b);
  return some;
}

} // namespace

const std::vector<std::reference_wrapper<const build_info>> &checkers() {
  static const auto some = of_role(true);
  return some;
}

const std::vector<std::reference_wrapper<const build_info>> &validators() {
  static const auto some = of_role(false);
  return some;
}

const build_info &find_build(const std::string &name) {
  for (const auto &b : all_builds())
    if (b.name == name)
      return b;
  throw std::runtime_error("no build " + name + " in the list");
}

bool names_file(const build_info &b, const std::string &word) {
  for (const call &c : b.calls)
    for (const std::string &w : c.words)
      if (file_word(w) == word)
        return true;
  return false;
}

std::string setting_value(const build_info &b, const std::string &name) {
  for (const setting &s : b.settings)
    if (s.name == name)
      return s.value;
  return "";
}

bool is_fresh_file(const std::string &word) {
  if (word.size() < 2 || is_file_word(word) || word == "SCORE" || word == "DIR")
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
    bool digit = !w.empty() && w[0] >= '0' && w[0] <= '9';
    std::size_t arrow = digit ? 1 : 0;
    if (w.size() > arrow + 1 && (w[arrow] == '<' || w[arrow] == '>')) {
      int fd = digit ? w[0] - '0' : w[arrow] == '<' ? 0 : 1;
      std::string rest = w.substr(arrow + 1);
      if (w[arrow] == '>')
        v.fds.push_back({fd, dir + "/" + fresh_file_name(rest), true});
      else if (fd == 0 && file_of(rest))
        v.stdin_path = *file_of(rest);
      else if (file_of(rest))
        v.fds.push_back({fd, *file_of(rest), false});
    } else if (w.compare(0, 4, "ENV:") == 0) {
      // A test's file by its path, empty when the test lacks it.
      const std::string *path = eq != std::string::npos ? file_of(w.substr(eq + 1)) : nullptr;
      v.env.push_back(path ? w.substr(4, eq - 4 + 1) + *path : w.substr(4));
    } else if (eq != std::string::npos && file_of(w.substr(eq + 1))) {
      v.links.push_back({w.substr(0, eq), *file_of(w.substr(eq + 1))});
    } else if (const std::string *path = file_of(w)) {
      v.args.push_back(*path);
    } else if (w == "SCORE") {
      v.args.push_back(score);
    } else if (w == "DIR" || w == "DIR/") {
      v.args.push_back(dir + (w == "DIR/" ? "/" : ""));
    } else if (is_fresh_file(w)) {
      v.args.push_back(dir + "/" + fresh_file_name(w));
    } else {
      v.args.push_back(w);
    }
  }
  return v;
}

std::string escaped(const std::string &message) {
  static const std::vector<std::string> verdicts = list_verdicts();
  for (const std::string &text : verdicts) {
    std::size_t at = letter_in(message, text);
    if (at == std::string::npos)
      continue;
    auto c = static_cast<unsigned char>(message[at]);
    if (c >= 0x21 && c <= 0x7E)
      return message;
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    return message.substr(0, at) + hex + message.substr(at + 1);
  }
  return message;
}

std::string render(const std::string &text, const std::string &score, const std::string &message,
                   const std::string &reason) {
  const std::pair<const char *, std::string> values[] = {
      {"{score}", score},
      {"{raw}", message},
      {"{message}", escaped(message)},
      {"{reason}", reason},
      {"{message|xml}", xml(escaped(message))},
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

namespace {

// The text that a target names in a run; null when that file was not left.
const std::string *text_at(const observed &n, const std::string &where) {
  if (where == "out")
    return &n.out;
  if (where == "err")
    return &n.err;
  std::string name = target_file(where);
  for (const observed::entry &e : n.left)
    if (e.name == name && e.type == observed::entry::file)
      return &e.text;
  return nullptr;
}

// Where a form shows a rejection's message, and a judge error's reason: {raw}
// first, since a form that has it says what {message} escapes.
const char *const message_keys[] = {"{raw}", "{message}", "{message|xml}"};
const char *const reason_keys[] = {"{reason}", "{reason|xml}"};

template <std::size_t N> bool holds(const form &f, const char *const (&keys)[N]) {
  for (const char *key : keys)
    for (const target &t : f.targets)
      if (t.text.find(key) != std::string::npos)
        return true;
  return false;
}

// The message or reason that the run shows where f puts it: in the first
// target that holds the first of keys that any target holds, between that
// target's text before the key and after it. False when the run's text
// there does not have that shape.
template <std::size_t N>
bool value_of(const form &f, const observed &n, const std::string &score,
              const char *const (&keys)[N], std::string &value) {
  for (const char *key : keys)
    for (const target &t : f.targets) {
      std::size_t at = t.text.find(key);
      if (at == std::string::npos)
        continue;
      const std::string *text = text_at(n, t.where);
      if (!text)
        return false;
      std::string head = render(t.text.substr(0, at), score, "", "");
      std::string tail = render(t.text.substr(at + std::strlen(key)), score, "", "");
      if (text->size() < head.size() + tail.size() || text->compare(0, head.size(), head) != 0 ||
          text->compare(text->size() - tail.size(), tail.size(), tail) != 0)
        return false;
      value = text->substr(head.size(), text->size() - head.size() - tail.size());
      if (std::strstr(key, "|xml"))
        value = xml_unescaped(value);
      return true;
    }
  return false;
}

bool is_form(const form &f, const observed &n, const std::string &score, const std::string &message,
             const std::string &reason) {
  std::string out, err;
  std::vector<std::string> named;
  for (const target &t : f.targets) {
    std::string text = render(t.text, score, message, reason);
    if (t.where == "out") {
      out = text;
    } else if (t.where == "err") {
      err = text;
    } else {
      const std::string *got = text_at(n, t.where);
      if (!got || *got != text)
        return false;
      named.push_back(target_file(t.where));
    }
  }
  if (n.out != out || n.err != err)
    return false;
  auto has = [](const std::vector<std::string> &names, const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::size_t links = 0;
  for (const observed::entry &e : n.left) {
    if (has(named, e.name))
      continue;
    auto link = std::find_if(n.linked.begin(), n.linked.end(),
                             [&](const auto &l) { return l.first == e.name; });
    if (link != n.linked.end() && e.type == observed::entry::link && e.text == link->second) {
      ++links;
      continue;
    }
    if (has(n.seeded, e.name) && e.type == observed::entry::file && e.text == n.stale_text)
      continue;
    return false;
  }
  return links == n.linked.size();
}

} // namespace

std::vector<outcome> outcomes_of(const call &c, const observed &run, const std::string &score) {
  std::vector<outcome> matched;
  for (int k = 0; k < 3; k++) {
    const form &f = c.forms[k];
    if (run.status != f.status)
      continue;
    outcome o{static_cast<kind>(k), "", true};
    std::string message, reason;
    if (o.k != kind::accepted) {
      bool rejected = o.k == kind::rejected;
      std::string &value = rejected ? message : reason;
      if (rejected ? holds(f, message_keys) : holds(f, reason_keys)) {
        if (!(rejected ? value_of(f, run, score, message_keys, value)
                       : value_of(f, run, score, reason_keys, value)))
          continue;
      } else {
        o.known = false;
      }
      // Escaping an escaped letter changes nothing.
      o.text = rejected ? escaped(message) : reason;
    }
    if (is_form(f, run, score, message, reason))
      matched.push_back(o);
  }
  return matched;
}
