/* A peer that a test steers through messages. "host" creates the game "Ember Game" with
   the players "host one" and "host two"; "join" joins it at 127.0.0.1 and creates
   "joiner". Then it obeys what arrives: 1 create a player named by the data, 2 delete
   the player whose id the data holds, 3 and 4 send the data back to its sender
   (reliably, unreliably), 5 stop the game and end, 6 end in the game, 7 stop the game
   and follow the test's engine into the game at the address that the data holds: join
   it once a player named "parent" is in it, create "joiner" again and stay once that
   player's id is above the parent's (so that this peer is the younger). Anything that
   fails, or no order to end within two minutes of the start or the latest order 7, ends
   the run with a runtime error. */
#include "ember_commands.h"

#define GAME "Ember Game"
#define DEADLINE_MS 120000

static void fail(const char* what) { RuntimeError(_ebStrConst(what)); }

static int commandLineIs(const char* text) {
    return _ebStrCompare(CommandLine(), _ebStrConst(text)) == 0;
}

/* The id of the player named "parent" when it was in the game as it was joined (the
   players already in it are the first messages), or 0. */
static int parentId(void) {
    while (RecvNetMsg())
        if (NetMsgType() == 100 &&
            _ebStrCompare(NetPlayerName(NetMsgFrom()), _ebStrConst("parent")) == 0)
            return NetMsgFrom();
    return 0;
}

static int follow(struct RuntimeString* address, int deadline) {
    static struct RuntimeString* joinAt;
    _ebStrStore(&joinAt, address);
    StopNetGame();
    for (;;) {
        if (JoinNetGame(_ebStrConst(GAME), _ebStrLoad(&joinAt)) == 1) {
            const int parent = parentId();
            /* The parent's player can arrive while this peer's own join still runs,
               though the parent joined after it. Ids grow with the order of joining
               (their high half is the peer's number), and the older peer would take
               the game over when the host goes. */
            if (parent) {
                const int me = CreateNetPlayer(_ebStrConst("joiner"));
                if (me > parent || !me) return me;
            }
            StopNetGame();
        }
        if (MilliSecs() - deadline > 0) fail("JoinNetGame failed");
        Delay(50);
    }
}

static int startGame(int deadline) {
    int me;
    if (commandLineIs("host")) {
        if (HostNetGame(_ebStrConst(GAME)) != 2) fail("HostNetGame failed");
        me = CreateNetPlayer(_ebStrConst("host one"));
        if (!CreateNetPlayer(_ebStrConst("host two"))) fail("CreateNetPlayer failed");
    } else {
        while (JoinNetGame(_ebStrConst(GAME), _ebStrConst("127.0.0.1")) != 1) {
            if (MilliSecs() - deadline > 0) fail("JoinNetGame failed");
            Delay(50);
        }
        me = CreateNetPlayer(_ebStrConst("joiner"));
    }
    if (!me) fail("CreateNetPlayer failed");
    return me;
}

void __MAIN(void) {
    int deadline = MilliSecs() + DEADLINE_MS;
    int me = startGame(deadline);
    while (MilliSecs() - deadline < 0) {
        if (!RecvNetMsg()) {
            Delay(5);
            continue;
        }
        switch (NetMsgType()) {
        case 1:
            if (!CreateNetPlayer(NetMsgData())) fail("CreateNetPlayer failed");
            break;
        case 2: DeleteNetPlayer(_ebStrToInt(NetMsgData())); break;
        case 3: SendNetMsg(3, NetMsgData(), me, NetMsgFrom(), 1); break;
        case 4: SendNetMsg(4, NetMsgData(), me, NetMsgFrom(), 0); break;
        case 5: StopNetGame(); return;
        case 6: return;
        case 7:
            deadline = MilliSecs() + DEADLINE_MS;
            me = follow(NetMsgData(), deadline);
            if (!me) fail("CreateNetPlayer failed");
            break;
        }
    }
    fail("no order to end arrived");
}
