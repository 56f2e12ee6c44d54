### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = début
etapa-diagnostico = diagnostic
etapa-reparo = réparation
etapa-validacao = validation
etapa-fim = fin
etapa-extracao = extraction

## Conferência do original

erro-nao-encontrado = fichier introuvable : { $caminho }
erro-nao-e-arquivo = ce n'est pas un fichier : { $caminho }
erro-leitura = erreur de lecture : { $erro }
erro-original-mudou = l'original a changé pendant le travail (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Réparés
