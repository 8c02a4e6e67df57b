// An observable value: holds a value and emits changed() only when a set value differs.
// Controllers that hold one current value (theme, language, session …) derive from Observable<T>;
// listeners connect to ObservableSignals::changed.
#pragma once

#include <QObject>
#include <utility>

namespace kelu {

class ObservableSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

template <typename T>
class Observable : public ObservableSignals {
public:
    explicit Observable(T initial = T{}, QObject *parent = nullptr)
        : ObservableSignals(parent), _value(std::move(initial)) {}

    const T &value() const { return _value; }

    // Sets the value; returns whether it changed (and so whether changed() was emitted).
    bool setValue(T next) {
        if (next == _value) return false;
        _value = std::move(next);
        emit changed();
        return true;
    }

protected:
    T _value;
};

}  // namespace kelu
