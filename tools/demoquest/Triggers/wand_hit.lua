-- The wand's spark calms the creature it hit.
local who = GetActor()
if who ~= "" then
  SetAttitude(who, -1)
  SetMovement(who, 0)
  -- No movement trigger steers it any more, but a walk already under way goes on, and the
  -- speeds last given stay: a last walk to where it stands ends the walk with both at 0.
  local walk = math.max(GetMoveGoal(who), GetMoveCurrent(who)) + 1
  MoveActor(who, GetActorX(who), GetActorY(who), walk)
  print("E2E calmed " .. who)
  DisplayText("The " .. who .. " calms down and stands still.", 200, 230, 255)
end
