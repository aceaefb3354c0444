#pragma once

// Moves the calling thread into a new network namespace with only its loopback up. Sockets and threads made
// while inside stay there after the thread leaves, so a test can listen on the wildcard address without meeting
// any other program on the machine. bEntered() is false where no namespace can be made (no privilege).
class CScopedPrivateNetwork
{
public:
    CScopedPrivateNetwork();
    ~CScopedPrivateNetwork();
    CScopedPrivateNetwork(const CScopedPrivateNetwork&) = delete;
    CScopedPrivateNetwork& operator=(const CScopedPrivateNetwork&) = delete;

    bool bEntered() const { return m_bEntered; }
    // Returns the thread to the namespace it came from; the namespace lives on while its sockets do.
    void vLeave();

private:
    int m_iOwnNamespace = -1;
    bool m_bEntered = false;
    bool m_bInside = false;
};
