#pragma once
// The one way the forms bind a component's event to a handler: through the default error box's
// guard, so that a failure inside the handler is shown (TApplication::Guard, the box owned by
// the form) and goes no further; no exception crosses Qt's event loop.
//
//   BindGuarded(labelOK->OnClick, this, [this](TFocusLabel* sender) { labelOKClick(sender); });
//   BindGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(BitBtn3); });

#include "platform/application.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

/// A component's event (one of its `On...` members): the handler takes the event's arguments.
template <class... Args, class Handler>
void BindGuarded(std::function<void(Args...)>& event, QWidget* owner, Handler handler) {
    event = [owner, handler = std::move(handler)](Args... args) {
        platform::TApplication::Guard([&] { handler(args...); }, owner);
    };
}

/// A Qt signal of `sender`: the handler takes none of the signal's arguments.
template <class Sender, class Signal, class Handler>
void BindGuarded(Sender* sender, Signal signal, QWidget* owner, Handler handler) {
    QObject::connect(sender, signal, owner,
                     [owner, handler = std::move(handler)] { platform::TApplication::Guard(handler, owner); });
}
