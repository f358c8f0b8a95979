#pragma once
// The hero's belongings in the demo: the level inventory, then stats bought for the hero and what they
// gave him.
namespace Demo {

void PrintBelongings();

}  // namespace Demo
