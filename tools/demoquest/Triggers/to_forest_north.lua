GoToMap("forest.map", 4)
-- Said once, out in the forest, the first time the hero climbs out of the cave. A trip that
-- could not be made (a full disk) leaves him in the cave, and the script goes on: flag 10
-- tells.
if GetFlag(10) == 0 and GetFlag(9) == 0 then
  SetFlag(9, 1)
  DisplayText("You leave the damp darkness behind.", 200, 200, 255)
end
