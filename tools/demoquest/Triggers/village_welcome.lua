-- Entry trigger for the first return after the shrine's blessing; then the usual one again.
SetEntryTrigger("_current", 2)
PlayMusic(0)
SetFlag(10, 0)
-- The village's NPCs come back only after this trigger: the words are of the hero alone.
DisplayText("You come home to the village in the shrine's armour of light.", 255, 255, 155)
print("E2E village welcome")
