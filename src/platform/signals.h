#pragma once

// One process-wide dispatcher for the signals that ask a program to end
// (terminate, hang-up, interrupt) and for terminal resizes. Any number of
// subscribers may listen at once; each gets every signal it asked for.
// Handlers run on the dispatcher's own thread, never in signal context, so
// they may lock and allocate; they must be short and must not subscribe or
// unsubscribe from inside a handler.
//
// On Windows the console's control events stand in: ctrl+c and ctrl+break
// are the interrupt (outside raw mode), closing the console window, logging
// off and shutting down are terminate, and a resize is reported by the
// console's input; there is no hang-up.

#include <functional>
#include <initializer_list>

namespace ondra::platform {

enum class Signal { Terminate, HangUp, Interrupt, WindowChange };

using SignalHandler = std::function<void(Signal)>;

// SignalNumber is the number Linux gives the signal (terminate 15, hang-up
// 1, interrupt 2), on every system: the number that exit statuses of
// processes ended by it carry (see process.h).
int SignalNumber(Signal signal);

// Subscribe starts delivering the given signals to handler and returns an id
// for Unsubscribe. While anyone listens to a signal, its default action (ending
// the process) is replaced by the delivery.
int SubscribeSignals(std::initializer_list<Signal> signals, SignalHandler handler);

// Unsubscribe stops the delivery; when it returns, the handler is not running
// and will not run again, so the state it captured may be freed. When the last
// listener of a signal leaves, the signal's earlier disposition comes back.
void UnsubscribeSignals(int id);

}  // namespace ondra::platform
