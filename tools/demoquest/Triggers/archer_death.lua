print("E2E archer down")
-- Runs while he still stands: he goes when the text box closes.
DisplayText("Beaten, the archer throws you an old key from his belt and flees.", 255, 255, 255)
GiveItem(4)
