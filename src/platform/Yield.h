#pragma once

// Lets the event loop process what is pending at this moment, socket
// deliveries scheduled by it included, then returns.
void Yield();

// Yields, then runs the event loop for maxMilliseconds before returning, so a
// poll loop built on it handles events as they come and does not spin.
void YieldAndWait(int maxMilliseconds);
