#pragma once
// The path searches name the queue without the framework's namespace; it is the same queue.
#include "Z_External/QuorvelFramework/Utils/PriorityQueue.h"

template <class T>
using PriorityQueue = Quorvel::Utils::PriorityQueue<T>;
