#pragma once
#include <memory>

// A reference to a component that reads empty once the component is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : target(target), token(target ? target->LifeToken() : std::weak_ptr<void>()) {}
    T* Get() const { return token.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target = nullptr;
    std::weak_ptr<void> token;
};
