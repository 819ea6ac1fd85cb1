-- The shrine blesses the hero with armour, fire and a heart more, then takes its price: half
-- a heart. The price comes last: a TakeLife that ends the hero's life runs the death trigger
-- inside the call, and whatever followed it would run in the game loaded or started there.
if GetFlag(8) == 0 then
  SetFlag(8, 1)
  LockControls()
  SetOverlay("_current", 2, 6, 35, 1, 0.8)
  Sleep(400)
  SetPlayerTile(40)
  SetPlayerItemAmmoTile(2, 41)
  SetPlayerItemMeleeTile(1, 42)
  GiveMaxLife(2)
  UnlockControls()
  GiveItem(5)
  -- The axe comes after the armour: its swing shows the armoured hero too.
  SetPlayerItemMeleeTile(5, 46)
  SetEntryTrigger("village.map", 31)
  DisplayText("Armour of light covers you. Your arrows and your blade burn. The shrine takes half a heart in return.", 255, 255, 155)
  TakeLife(1)
else
  DisplayText("The shrine is quiet.", 200, 200, 200)
end
