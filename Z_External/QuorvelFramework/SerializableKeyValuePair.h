/*
 * Holds one key and one value as public fields, which the describe macro at the end lists by name
 * so that reflection code can read and fill them.
 */
#pragma once
// A key and a value that data files can save.
#include <utility>

#include <boost/describe/class.hpp>

template <class K, class V>
class SerializableKeyValuePair {
public:
    K key{};
    V value{};

    SerializableKeyValuePair() = default;
    SerializableKeyValuePair(K key, V value) : key(std::move(key)), value(std::move(value)) {}

    const K& Key() const { return key; }
    void SetKey(K newKey) { key = std::move(newKey); }
    const V& Value() const { return value; }
    void SetValue(V newValue) { value = std::move(newValue); }

    BOOST_DESCRIBE_CLASS(SerializableKeyValuePair, (), (key, value), (), ())
};
