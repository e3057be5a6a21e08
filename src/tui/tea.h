#pragma once

// The core vocabulary of the terminal UI layer, Elm-architecture style:
// a model is a value with Init, Update and View; Update returns the model to
// keep (possibly another screen) and a command; a command runs off the UI
// thread and yields one message.

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ondra::tui {

// Msg is any value. An empty Msg means "no message".
using Msg = std::any;

// MsgAs gives a pointer to the message's value when it holds a T, else null.
template <typename T>
const T* MsgAs(const Msg& msg) {
  return std::any_cast<T>(&msg);
}

// Cmd yields one message when run. An empty Cmd means "nothing to do".
using Cmd = std::function<Msg()>;

// A key press (or a paste). key is the name the screens match on: "enter",
// "tab", "shift+tab", "esc", "backspace", "up", "down", "left", "right",
// "pgup", "pgdown", "home", "end", "delete", "ctrl+a" … "ctrl+z", "alt+x",
// or the printable text itself ("a", "é", "😀"). For a paste, paste is true
// and text holds the whole pasted text (key equals it too).
struct KeyMsg {
  std::string key;
  std::string text;  // printable text typed or pasted; empty for named keys
  bool alt = false;
  bool paste = false;
  const std::string& String() const { return key; }
};

// Sent once at start and again on every resize.
struct WindowSizeMsg {
  int width = 0;
  int height = 0;
};

struct QuitMsg {};
struct ClearScreenMsg {};
struct BatchMsg {
  std::vector<Cmd> cmds;
};
struct SequenceMsg {
  std::vector<Cmd> cmds;
};

Cmd Quit();
Cmd ClearScreen();
// Batch runs its commands concurrently; their messages arrive in any order.
Cmd Batch(std::vector<Cmd> cmds);
// Sequence runs its commands one after another; their messages reach the
// model in that order. Batch and Sequence are ready commands themselves:
// when every command in them is ready, their messages are handed on at
// once, in order.
Cmd Sequence(std::vector<Cmd> cmds);
// ReadyCmd is a command whose message is ready now. The program hands such
// a message to the model before it takes another from outside, so a
// screen's request to the model and the model's answer reach the screen
// before a key typed meanwhile (on a busy machine a command's thread may
// start after the next keys were read, and an answer arriving late would
// undo what they did).
struct ReadyCmd {
  Msg msg;
  Msg operator()() const { return msg; }
};

// Ready is the command that yields msg at once (a ReadyCmd).
Cmd Ready(Msg msg);

// IsReady tells whether cmd is a ReadyCmd.
bool IsReady(const Cmd& cmd);

// Tick waits for the duration, then yields make(time of firing).
Cmd Tick(std::chrono::milliseconds after,
         std::function<Msg(std::chrono::system_clock::time_point)> make);

class Model;

struct UpdateResult;

// Model is a copyable type-erased screen value. A type T qualifies when it has
//   Cmd Init();
//   UpdateResult Update(const Msg&);   (or std::pair<T, Cmd> Update(const Msg&))
//   std::string View() const;
class Model {
 public:
  Model() = default;
  template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Model>>>
  Model(T value) : self_(std::make_shared<Holder<std::decay_t<T>>>(std::move(value))) {}

  Model(const Model& other) : self_(other.self_ ? other.self_->Clone() : nullptr) {}
  Model& operator=(const Model& other) {
    if (this != &other) self_ = other.self_ ? other.self_->Clone() : nullptr;
    return *this;
  }
  Model(Model&&) noexcept = default;
  Model& operator=(Model&&) noexcept = default;

  bool empty() const { return self_ == nullptr; }
  Cmd Init();
  UpdateResult Update(const Msg& msg);
  std::string View() const;

  // As gives the concrete value when the model holds a T, else null.
  template <typename T>
  T* As() {
    auto* holder = dynamic_cast<Holder<T>*>(self_.get());
    return holder ? &holder->value : nullptr;
  }
  template <typename T>
  const T* As() const {
    auto* holder = dynamic_cast<const Holder<T>*>(self_.get());
    return holder ? &holder->value : nullptr;
  }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual std::shared_ptr<Concept> Clone() const = 0;
    virtual Cmd Init() = 0;
    virtual UpdateResult Update(const Msg& msg) = 0;
    virtual std::string View() const = 0;
  };
  template <typename T>
  struct Holder final : Concept {
    explicit Holder(T v) : value(std::move(v)) {}
    std::shared_ptr<Concept> Clone() const override { return std::make_shared<Holder>(value); }
    Cmd Init() override { return value.Init(); }
    UpdateResult Update(const Msg& msg) override;
    std::string View() const override { return value.View(); }
    T value;
  };

  std::shared_ptr<Concept> self_;
};

struct UpdateResult {
  Model model;
  Cmd cmd;
};

template <typename T>
UpdateResult Model::Holder<T>::Update(const Msg& msg) {
  auto result = value.Update(msg);
  if constexpr (std::is_same_v<decltype(result), UpdateResult>) {
    return result;
  } else {
    return UpdateResult{Model(std::move(result.first)), std::move(result.second)};
  }
}

inline Cmd Model::Init() { return self_ ? self_->Init() : Cmd{}; }
inline UpdateResult Model::Update(const Msg& msg) {
  if (!self_) return {};
  return self_->Update(msg);
}
inline std::string Model::View() const { return self_ ? self_->View() : std::string(); }

}  // namespace ondra::tui
